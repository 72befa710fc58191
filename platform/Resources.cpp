#include "platform/Resources.h"

#include <fstream>
#include <sstream>

namespace engine {

Resources& Resources::instance() {
    static Resources r;
    return r;
}

void Resources::addClip(const std::string& name, std::function<AudioClip()> maker) {
    clipMakers_[name] = std::move(maker);
    clips_.erase(name);
}

void Resources::addPicture(const std::string& name, std::function<Picture()> maker) {
    pictureMakers_[name] = std::move(maker);
    pictures_.erase(name);
}

void Resources::addText(const std::string& name, std::string text) { texts_[name] = std::move(text); }

ClipPtr Resources::loadClip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end() && (!samplesNeeded_ || !it->second->samples.empty()))
        return it->second;
    auto mk = clipMakers_.find(name);
    if (mk == clipMakers_.end()) return nullptr;
    if (!samplesNeeded_) {
        auto silent = std::make_shared<AudioClip>();
        silent->name = name;
        clips_[name] = silent;
        return silent;
    }
    auto clip = std::make_shared<AudioClip>(mk->second());
    clip->name = name;
    clips_[name] = clip;
    return clip;
}

PicturePtr Resources::picture(const std::string& name) {
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    auto mk = pictureMakers_.find(name);
    if (mk == pictureMakers_.end()) return nullptr;
    auto pic = std::make_shared<Picture>(mk->second());
    pictures_[name] = pic;
    return pic;
}

std::optional<std::string> Resources::loadText(const std::string& name) {
    if (auto it = texts_.find(name); it != texts_.end()) return it->second;
    if (resourceDir_.empty() || name.find("..") != std::string::npos) return std::nullopt;
    std::ifstream in(resourceDir_ + "/" + name + ".txt", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace engine
