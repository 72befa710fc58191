/*
 * Keeps makers for clips and pictures by name, runs one when its asset is first asked for, and
 * remembers the result. A request looks in memory, then in the optional cache, and calls the maker
 * last. The slow part runs with the mutex released; making_ marks a clip in progress, and whoever
 * wants that name waits on made_. A worker thread can make clips ahead through the same makeClip,
 * then fill the cache with pictures. Texts come from what was added in code, else from a file in
 * the resource folder.
 */
#include "platform/Resources.h"

#include <filesystem>

#include "platform/Debug.h"
#include "platform/InputFile.h"

namespace engine {

Resources& Resources::instance() {
    static Resources r;
    return r;
}

// The worker uses the members, and destroying a std::thread that is still joinable ends the
// program, so it is joined first.
Resources::~Resources() { stopPreparing(); }

void Resources::addClip(const std::string& name, std::function<AudioClip()> maker) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A clip of this name still being made would be put into clips_ afterwards and bring the old
    // maker's sound back.
    made_.wait(lock, [&] { return making_.count(name) == 0; });
    // Only a replaced maker makes the cached copy stale. A first registration leaves it, so a clip
    // stored by an earlier run is still found.
    if (cache_ && clipMakers_.count(name)) cache_->forget(name, true);
    clipMakers_[name] = std::move(maker);
    clips_.erase(name);
}

void Resources::addPicture(const std::string& name, std::function<Picture()> maker) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (cache_ && pictureMakers_.count(name)) cache_->forget(name, false);
    pictureMakers_[name] = std::move(maker);
    pictures_.erase(name);
}

void Resources::addText(const std::string& name, std::string text) { texts_[name] = std::move(text); }

bool Resources::hasClip(const std::string& name) const {
    // Tells whether a maker is registered, not whether the clip has been made.
    std::lock_guard<std::mutex> lock(mutex_);
    return clipMakers_.count(name) > 0;
}

bool Resources::hasPicture(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pictureMakers_.count(name) > 0;
}

std::vector<std::string> Resources::pictureNames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, maker] : pictureMakers_) names.push_back(name);
    return names;
}

std::vector<std::string> Resources::clipNames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, maker] : clipMakers_) names.push_back(name);
    return names;
}

void Resources::setCache(std::shared_ptr<const AssetCache> cache) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Work already under way keeps the cache pointer it copied; later requests use the new one.
    cache_ = std::move(cache);
}

// Called with the lock held; makes the clip without it (from the cache when it is there).
ClipPtr Resources::makeClip(const std::string& name, std::unique_lock<std::mutex>& lock) {
    auto mk = clipMakers_.find(name);
    if (mk == clipMakers_.end()) return nullptr;
    std::function<AudioClip()> maker = mk->second;
    std::shared_ptr<const AssetCache> cache = cache_;
    // The mark must be set before the lock is released, or a second thread could start on the same
    // clip. A maker may load other clips, but asking for its own name would wait for itself.
    making_.insert(name);
    lock.unlock();
    std::optional<AudioClip> made = cache ? cache->loadClip(name) : std::nullopt;
    if (!made) {
        made = maker();
        made->name = name;
        if (cache) cache->storeClip(name, *made);
    }
    auto clip = std::make_shared<AudioClip>(std::move(*made));
    clip->name = name;
    lock.lock();
    // The mark goes and the clip appears under one lock, so a woken thread sees both. All are
    // woken because threads waiting for different names share made_.
    making_.erase(name);
    clips_[name] = clip;
    made_.notify_all();
    return clip;
}

ClipPtr Resources::loadClip(const std::string& name) {
    std::unique_lock<std::mutex> lock(mutex_);
    made_.wait(lock, [&] { return making_.count(name) == 0; });  // the worker is making it
    // A placeholder without samples is good enough only while samples are not needed. Once they
    // are, it is passed over and the clip is really made.
    if (auto it = clips_.find(name); it != clips_.end() && (!samplesNeeded_ || !it->second->samples.empty()))
        return it->second;
    if (clipMakers_.count(name) == 0) return nullptr;
    if (!samplesNeeded_) {
        auto silent = std::make_shared<AudioClip>();
        silent->name = name;
        clips_[name] = silent;
        return silent;
    }
    return makeClip(name, lock);
}

void Resources::prepareClips(std::vector<std::string> names, std::vector<std::string> picturesForCache) {
    // Assigning to a std::thread that is still joinable ends the program, so an earlier batch is
    // waited for.
    finishPreparing();
    worker_ = std::thread([this, names = std::move(names), pictures = std::move(picturesForCache)] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (samplesNeeded_) {
            for (const std::string& name : names) {
                if (stopWorker_) return;
                // A clip another thread is making is skipped, not waited for.
                if (making_.count(name) || clips_.count(name)) continue;
                makeClip(name, lock);
            }
        }
        for (const std::string& name : pictures) {
            if (stopWorker_ || !cache_) return;
            auto mk = pictureMakers_.find(name);
            if (mk == pictureMakers_.end() || pictures_.count(name)) continue;
            std::function<Picture()> maker = mk->second;
            std::shared_ptr<const AssetCache> cache = cache_;
            lock.unlock();
            if (!cache->hasPicture(name)) cache->storePicture(name, maker());
            lock.lock();
        }
    });
}

void Resources::finishPreparing() {
    // Does nothing without a running worker, so repeated calls are fine. The caller must not hold
    // mutex_, which the worker needs to finish.
    if (worker_.joinable()) worker_.join();
}

void Resources::stopPreparing() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopWorker_ = true;
    }
    finishPreparing();
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared only after the join, so the worker has seen it and a later prepareClips can run.
    stopWorker_ = false;
}

PicturePtr Resources::picture(const std::string& name) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    auto mk = pictureMakers_.find(name);
    if (mk == pictureMakers_.end()) return nullptr;
    std::function<Picture()> maker = mk->second;
    std::shared_ptr<const AssetCache> cache = cache_;
    lock.unlock();
    std::optional<Picture> made = cache ? cache->loadPicture(name) : std::nullopt;
    if (!made) {
        made = maker();
        if (cache) cache->storePicture(name, *made);
    }
    auto pic = std::make_shared<Picture>(std::move(*made));
    lock.lock();
    pictures_[name] = pic;
    return pic;
}

std::optional<std::string> Resources::loadText(const std::string& name) {
    if (auto it = texts_.find(name); it != texts_.end()) return it->second;
    // An added text wins over a file. Names with ".." are refused, as they could lead out of the
    // resource folder.
    if (resourceDir_.empty() || name.find("..") != std::string::npos) return std::nullopt;
    // A level list is a few hundred kilobytes; a folder, a FIFO or a runaway file is none.
    constexpr std::size_t kMaxTextBytes = std::size_t(16) << 20;
    std::string text, why;
    const std::string file = resourceDir_ + "/" + name + ".txt";
    std::error_code ec;
    // A missing file is an ordinary answer and stays silent; one that exists but cannot be read is
    // logged.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    if (!readInputFile(file, kMaxTextBytes, text, why)) {
        Debug::log("Resources: " + file + " " + why + "; not read");
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
