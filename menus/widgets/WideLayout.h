#pragma once
// A screen drawn for a portrait phone, laid out again when the canvas is wider than tall: its
// blocks stand in columns side by side, each column's shown blocks stacked in the order given and
// scaled up to the height between the bars; a column with nothing shown leaves its width to the
// others. On a portrait canvas every block is back where it was built, at scale 1.
#include <string>
#include <vector>

#include "platform/UI.h"

class WideLayout : public engine::Component {
public:
    struct Block {
        engine::RectTransform* rect = nullptr;  // a child of this object, placed at a point of it
        int column = 0;
        // The band of the block that is shown, canvas units from the block's top (both 0: all
        // of it), and its widest content about the block's middle (0: the block's width).
        float top = 0, bottom = 0;
        float width = 0;
        // Stands beside the block before it, in the same row, as far from the column's middle as
        // it was built from the screen's (a row of buttons).
        bool beside = false;
    };
    std::vector<Block> blocks;
    // The columns' shares of the width, left to right (empty: two equal columns).
    std::vector<float> columns;
    float marginTop = 0;     // canvas units kept clear above (a top bar) and below (a bottom bar)
    float marginBottom = 0;
    float maxScale = 1.6f;   // text no bigger than this, however wide the screen
    float gap = 40.0f;       // between stacked blocks, before scaling

    // Wider than tall: what the screen is laid out for now.
    bool wide() const;
    // Follows the screen's shape, which only changes with input (a window resized).
    bool animates() const override { return false; }
    void onEnable() override;
    void update() override;
    // Lays the blocks out now for the canvas as it is.
    void apply();
    // Every child placed at a point of this element becomes a block, top to bottom: those whose
    // middles stand above `split` (canvas units from the top) in the first column, the rest in the
    // second; children standing level make a row.
    void addChildren(float split);
    // The scale `block` stands at on this screen, laid out first if anything changed: what an
    // animation of the block's size comes back to.
    float restingScale(const engine::RectTransform* block);

private:
    bool changed() const;
    struct Placement {
        engine::Vec2 anchorMin, anchorMax, pivot, position;
        engine::Vec3 scale;
    };
    std::vector<Placement> built_;  // each block as it was built
    std::vector<engine::Vec2> sizes_;  // each block's size when last laid out
    std::vector<bool> shown_;          // and whether it was shown
    std::vector<float> scales_;        // the scale each block was given
    engine::Vec2 laidOutFor_{-1, -1};
};

// Keeps a set of equal cells in rows of `portraitColumns`, or of `wideColumns` on a canvas wider
// than tall, centred on this element, which takes the grid's size.
class CellGrid : public engine::Component {
public:
    std::vector<engine::RectTransform*> cells;
    int portraitColumns = 4;
    int wideColumns = 6;
    engine::Vec2 step{250, 330};  // canvas units from one cell's centre to the next
    // Follows the screen's shape, which only changes with input (a window resized).
    bool animates() const override { return false; }
    void onEnable() override;
    void update() override;
    void apply();
    int columnsNow() const;

private:
    int laidOutWith_ = 0;
};

// The cards of a list (this element's children, each anchored at the top) stacked one under the
// other, or on a canvas wider than tall in as many columns as the width holds, each card under
// the shortest column so far. The element takes the height of its longest column.
class CardColumns : public engine::Component {
public:
    float cardWidth = 1000;
    float gap = 40;       // between cards, both ways
    float top = 30;       // above the first card
    int maxColumns = 3;
    // Follows the screen's shape, which only changes with input (a window resized).
    bool animates() const override { return false; }
    void onEnable() override;
    void update() override;
    void apply();
    int columnsNow() const;

private:
    int laidOutWith_ = 0;
    size_t cards_ = 0;
};

// Where some elements stand on a canvas wider than tall, and what they show there: each listed
// element takes its landscape position (and size, pictures their landscape sprite), and `fit` is
// scaled so that `fitSize` fills the height between the margins. On a portrait canvas everything
// is back as built.
class ShapePlacement : public engine::Component {
public:
    struct Place {
        engine::RectTransform* rect = nullptr;
        engine::Vec2 position;
        engine::Vec2 size;  // 0 x 0: kept
    };
    struct Picture {
        engine::Image* image = nullptr;
        std::string sprite;
    };
    std::vector<Place> places;
    std::vector<Picture> pictures;
    engine::RectTransform* fit = nullptr;
    engine::Vec2 fitSize;
    float marginTop = 0, marginBottom = 0;
    float maxScale = 1.4f;

    // Follows the screen's shape, which only changes with input (a window resized).
    bool animates() const override { return false; }
    void onEnable() override;
    void update() override;
    void apply();

private:
    struct Built {
        engine::Vec2 position, size;
    };
    std::vector<Built> built_;
    std::vector<std::string> builtSprites_;
    engine::Vec3 builtFitScale_{1, 1, 1};
    bool saved_ = false;
    engine::Vec2 laidOutFor_{-1, -1};
};
