#pragma once
// Named assets: sound clips, pictures and texts. Generated assets register a maker under the same
// name a drawn or recorded file would have, so replacing one later is a file drop. An unknown name
// yields nothing and callers skip.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/AudioDevice.h"
#include "platform/Renderer.h"

namespace engine {

class Resources : public PictureSource {
public:
    static Resources& instance();

    void addClip(const std::string& name, std::function<AudioClip()> maker);
    void addPicture(const std::string& name, std::function<Picture()> maker);
    void addText(const std::string& name, std::string text);
    // Folder searched for "<name>.txt" texts (and settings) that were not added in code.
    void setResourceDir(const std::string& dir) { resourceDir_ = dir; }
    const std::string& resourceDir() const { return resourceDir_; }

    ClipPtr loadClip(const std::string& name);  // made once, then cached
    // Without a sound device nothing is ever heard: clips then come without their samples, which
    // spares making them (the music takes a while).
    void setClipSamplesNeeded(bool needed) { samplesNeeded_ = needed; }
    bool clipSamplesNeeded() const { return samplesNeeded_; }
    PicturePtr picture(const std::string& name) override;
    std::optional<std::string> loadText(const std::string& name);
    bool hasClip(const std::string& name) const { return clipMakers_.count(name) > 0; }
    bool hasPicture(const std::string& name) const { return pictureMakers_.count(name) > 0; }

private:
    std::map<std::string, std::function<AudioClip()>> clipMakers_;
    std::map<std::string, ClipPtr> clips_;
    std::map<std::string, std::function<Picture()>> pictureMakers_;
    std::map<std::string, PicturePtr> pictures_;
    std::map<std::string, std::string> texts_;
    std::string resourceDir_;
    bool samplesNeeded_ = true;
};

}  // namespace engine
