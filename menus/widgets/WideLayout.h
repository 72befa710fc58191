#pragma once
// A screen drawn for a portrait phone, laid out again when the canvas is wider than tall: its
// bands (blocks the size of the reference column, each holding a strip of the screen) stand in
// columns side by side, each column's bands stacked and scaled up to the height between the bars.
// On a portrait canvas every block is back where it was built, at scale 1.
#include <vector>

#include "platform/UI.h"

class WideLayout : public engine::Component {
public:
    struct Block {
        engine::RectTransform* rect = nullptr;  // a reference-sized child of this object
        int column = 0;
        float top = 0, bottom = 0;  // the band it holds, canvas units from the block's top
        float width = engine::Canvas::kReferenceWidth;  // the band's widest content, about its centre
    };
    std::vector<Block> blocks;
    int columns = 2;
    float marginTop = 0;     // canvas units kept clear above (a top bar) and below (a bottom bar)
    float marginBottom = 0;
    float maxScale = 1.6f;   // text no bigger than this, however wide the screen
    float gap = 40.0f;       // between stacked bands, before scaling

    // Wider than tall: what the screen is laid out for now.
    bool wide() const;
    void awake() override;
    void onEnable() override;
    void update() override;
    // Lays the blocks out now for the canvas as it is.
    void apply();

private:
    engine::Vec2 laidOutFor_{-1, -1};
};
