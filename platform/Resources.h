#pragma once
// Named assets: sound clips, pictures and texts. Generated assets register a maker under the same
// name a drawn or recorded file would have, so replacing one later is a file drop. An unknown name
// yields nothing and callers skip.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/AssetCache.h"
#include "platform/AudioDevice.h"
#include "platform/Renderer.h"

namespace engine {

class Resources : public PictureSource {
public:
    static Resources& instance();
    ~Resources() override;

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
    bool hasClip(const std::string& name) const;
    bool hasPicture(const std::string& name) const;
    std::vector<std::string> clipNames() const;
    std::vector<std::string> pictureNames() const;

    // Made assets are kept in (and taken from) this cache from now on; nullptr: none.
    void setCache(std::shared_ptr<const AssetCache> cache);
    // Makes these clips on a worker thread, in this order, so that loading one later finds it
    // made (or waits for the worker if it is making it just then). Then, with a cache, makes the
    // pictures named that the cache does not have yet and keeps them there only (not in memory),
    // so that a later start finds them.
    void prepareClips(std::vector<std::string> names, std::vector<std::string> picturesForCache = {});
    // Waits until the worker is done with what it was given.
    void finishPreparing();
    // Lets the worker finish the clip in hand only, and waits for that.
    void stopPreparing();

private:
    ClipPtr makeClip(const std::string& name, std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;  // makers, clips and the cache; the worker shares them
    std::condition_variable made_;
    std::set<std::string> making_;  // clips being made on the worker just now
    std::thread worker_;
    bool stopWorker_ = false;
    std::shared_ptr<const AssetCache> cache_;

    std::map<std::string, std::function<AudioClip()>> clipMakers_;
    std::map<std::string, ClipPtr> clips_;
    std::map<std::string, std::function<Picture()>> pictureMakers_;
    std::map<std::string, PicturePtr> pictures_;
    std::map<std::string, std::string> texts_;
    std::string resourceDir_;
    bool samplesNeeded_ = true;
};

}  // namespace engine
