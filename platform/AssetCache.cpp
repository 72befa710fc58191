/*
 * Keeps finished sounds and pictures on disk, one checked file each, in a folder named after the
 * hash of the build's key. Loading gives nothing when a file is absent or fails a check, so the
 * caller must be able to make the asset itself. Stores made before allowWriting() wait in memory
 * and are written by that call; later ones go straight to disk. The mutex guards the queue and the
 * switch from one to the other.
 */
#include "platform/AssetCache.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'T', 'I', 'V', 'A', 'S', 'S', 'E', 'T'};
// 2: the checksum covers the header as well as the payload.
constexpr std::uint32_t kFormat = 2;
constexpr std::uint32_t kClip = 1, kPicture = 2;
// Tested before the payload's memory is reserved, so a damaged size cannot ask for a huge block.
// It is 32 MiB; a 2048 x 2048 picture takes 16.
constexpr std::uint64_t kMaxPayload = std::uint64_t(32) << 20;  // far above any picture or sound made
constexpr std::uint32_t kMaxSide = 16384;                        // of a picture, in pixels
constexpr std::uint32_t kMaxRate = 384000;                       // of a sound, in samples a second
// Inside every folder the cache makes: only a folder holding it is ever cleared away.
constexpr const char* kMarker = ".tivolan-cache";

// Written to disk as it lies in memory, 48 bytes with no gaps between the fields. A change of
// order or type needs a new kFormat, or old files would be read wrongly.
struct Header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t kind;
    std::uint64_t key;
    std::uint32_t a, b;  // clip: rate, samples; picture: width, height
    std::uint64_t bytes;
    std::uint64_t checksum;
};

// FNV-1a; passing an earlier result as h continues the hash over a further block.
std::uint64_t fnv1a(const void* data, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Over every field of the header but the checksum itself, then the payload: a flipped size is
// as damaged as a flipped pixel.
std::uint64_t checksumOf(const Header& h, const void* payload, std::size_t n) {
    std::uint64_t c = fnv1a(h.magic, sizeof h.magic);
    // Widened into one array of 64-bit values, so the hash depends on the values in this order and
    // not on the struct's layout.
    const std::uint64_t fields[] = {h.format, h.kind, h.key, h.a, h.b, h.bytes};
    c = fnv1a(fields, sizeof fields, c);
    return fnv1a(payload, n, c);
}

// `inner` lies inside `outer`, links resolved.
bool within(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(inner, ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec) return false;
    // Compares whole path components, so /data/app2 is not inside /data/app although the text
    // begins alike. A folder counts as inside itself, and a path that cannot be resolved gives
    // false, which stops the clearing.
    auto mismatch = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return mismatch.first == b.end();
}

std::string hex(std::uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    // Filled from the right and padded with zeros: 255 gives fourteen zeros and "ff".
    for (int i = 15; i >= 0; --i, v >>= 4) s[std::size_t(i)] = digits[v & 15];
    return s;
}

// Names are the game's ("Sounds/music_background", "menu/box/215x55r22s"): file-safe and unique.
std::string fileName(const std::string& name) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '.') {
            out.push_back(char(c));
        } else if (c == '/') {
            // An underscore in a name is itself escaped, as "_5f", so a double one can only stand
            // for a slash. "menu/my box" becomes "menu__my_20box" before the hash is added.
            out.append("__");
        } else {
            out.push_back('_');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    out.push_back('-');
    // The first eight hex digits of the name's hash also keep apart names that differ only in
    // letter case, on file systems that ignore case.
    out.append(hex(fnv1a(name.data(), name.size())), 0, 8);
    return out;
}

}  // namespace

AssetCache::AssetCache(fs::path folder, const std::string& key)
    : root_(std::move(folder)), key_(fnv1a(key.data(), key.size())) {
    dir_ = root_ / hex(key_);
}

void AssetCache::allowWriting() {
    std::vector<Waiting> waiting;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (writing_) return;
        // Changed under the lock that write() takes, so a store either joins the queue before it
        // is swapped out or finds the folder's state decided.
        writing_ = true;
        std::error_code ec;
        fs::create_directories(dir_, ec);
        usable_ = !ec && fs::is_directory(dir_, ec);
        // The link itself is looked at, not its target, so a link by the marker's name counts as
        // present and nothing is written through it.
        if (usable_ && !fs::exists(fs::symlink_status(dir_ / kMarker, ec))) std::ofstream(dir_ / kMarker) << key_ << "\n";
        // Entries of other builds are of no more use: their folders go, but only folders this
        // cache made (with its mark inside), never a link, and nothing through a link that leads
        // out of the data folder.
        if (usable_ && within(root_, root_.parent_path())) {
            for (const auto& entry : fs::directory_iterator(root_, ec)) {
                const fs::path p = entry.path();
                // Keeps the current build's folder. A link to a directory does not pass as a
                // directory here, because its own status is asked for.
                if (p.filename() == dir_.filename() || !fs::is_directory(fs::symlink_status(p, ec))) continue;
                if (!fs::is_regular_file(fs::symlink_status(p / kMarker, ec))) continue;
                fs::remove_all(p, ec);
            }
        }
        // Taken out under the lock but written after it is released, so other threads do not wait
        // for the disk. If the folder is unusable, writeNow() drops the entries.
        waiting.swap(waiting_);
    }
    for (const Waiting& w : waiting) writeNow(w.file, w.kind, w.a, w.b, w.bytes.data(), w.bytes.size());
}

bool AssetCache::writable() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writing_ && usable_;
}

fs::path AssetCache::fileOf(const std::string& name, bool clip) const {
    // The ending keeps a sound and a picture of the same name in separate files.
    return dir_ / (fileName(name) + (clip ? ".clip" : ".picture"));
}

bool AssetCache::read(const fs::path& file, std::uint32_t kind, std::uint32_t& a, std::uint32_t& b,
                      std::string& payload) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    // Any mismatch is an ordinary miss: another format, the wrong kind, another build's key or a
    // size over the limit.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat || h.kind != kind || h.key != key_ ||
        h.bytes > kMaxPayload)
        return false;
    payload.resize(std::size_t(h.bytes));
    if (!in.read(payload.data(), std::streamsize(payload.size()))) return false;
    if (in.peek() != std::char_traits<char>::eof()) return false;  // longer than it says
    // Comes last because it needs the whole payload. a and b are set only after it passes, while
    // payload may hold partial data after a failure.
    if (checksumOf(h, payload.data(), payload.size()) != h.checksum) return false;
    a = h.a;
    b = h.b;
    return true;
}

void AssetCache::write(const fs::path& file, std::uint32_t kind, std::uint32_t a, std::uint32_t b, const void* data,
                       std::size_t bytes) const {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!writing_) {
            // The bytes are copied because the caller's buffer need not outlive this call.
            waiting_.push_back({file, kind, a, b, std::string(static_cast<const char*>(data), bytes)});
            return;
        }
        if (!usable_) return;
    }
    writeNow(file, kind, a, b, data, bytes);
}

void AssetCache::writeNow(const fs::path& file, std::uint32_t kind, std::uint32_t a, std::uint32_t b,
                          const void* data, std::size_t bytes) const {
    if (!usable_) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.kind = kind;
    h.key = key_;
    h.a = a;
    h.b = b;
    h.bytes = bytes;
    h.checksum = checksumOf(h, data, bytes);
    // Two threads may write the same entry: each through a file of its own.
    static std::atomic<unsigned> serial{0};
    std::string suffix(".tmp");
    suffix.append(std::to_string(serial++));
    // Written beside its final place and renamed once complete, so a reader does not meet a
    // half-written entry under the real name.
    fs::path tmp = file;
    tmp += suffix;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(static_cast<const char*>(data), std::streamsize(bytes));
        if (!out) {
            out.close();
            std::error_code ec;
            fs::remove(tmp, ec);
            return;
        }
    }
    std::error_code ec;
    // The stream is closed by the end of the block above. Should its last bytes fail to reach the
    // disk, read() rejects the short file. A failed rename only costs the entry.
    fs::rename(tmp, file, ec);
    if (ec) fs::remove(tmp, ec);
}

std::optional<AudioClip> AssetCache::loadClip(const std::string& name) const {
    std::uint32_t rate = 0, count = 0;
    std::string payload;
    if (!read(fileOf(name, true), kClip, rate, count, payload)) return std::nullopt;
    // The count must match the payload exactly: 24000 samples need 48000 bytes. The product is
    // made in 64 bits so it cannot wrap.
    if (rate == 0 || rate > kMaxRate || payload.size() != std::uint64_t(count) * sizeof(std::int16_t)) return std::nullopt;
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = int(rate);
    clip.samples.resize(count);
    std::memcpy(clip.samples.data(), payload.data(), payload.size());
    return clip;
}

void AssetCache::storeClip(const std::string& name, const AudioClip& clip) const {
    write(fileOf(name, true), kClip, std::uint32_t(clip.sampleRate), std::uint32_t(clip.samples.size()),
          clip.samples.data(), clip.samples.size() * sizeof(std::int16_t));
}

std::optional<Picture> AssetCache::loadPicture(const std::string& name) const {
    std::uint32_t w = 0, h = 0;
    std::string payload;
    if (!read(fileOf(name, false), kPicture, w, h, payload)) return std::nullopt;
    // Both sides bounded first, so that the size they make cannot wrap.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || payload.size() != std::uint64_t(w) * h * 4) return std::nullopt;
    Picture p;
    p.width = int(w);
    p.height = int(h);
    p.rgba.assign(payload.begin(), payload.end());
    return p;
}

bool AssetCache::hasPicture(const std::string& name) const {
    std::error_code ec;
    // Tells only that the file is there: a damaged one still counts, and loadPicture() may return
    // nothing for it. A picture waiting in the queue is not seen.
    return fs::exists(fileOf(name, false), ec);
}

void AssetCache::storePicture(const std::string& name, const Picture& picture) const {
    // A picture whose pixels do not fit its sides is dropped here, since loadPicture() would
    // refuse it anyway.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4)
        return;
    write(fileOf(name, false), kPicture, std::uint32_t(picture.width), std::uint32_t(picture.height),
          picture.rgba.data(), picture.rgba.size());
}

void AssetCache::forget(const std::string& name, bool clip) const {
    const fs::path file = fileOf(name, clip);
    std::lock_guard<std::mutex> lock(mutex_);
    // The queue is cleared as well as the file; otherwise allowWriting() would bring the forgotten
    // entry back.
    std::erase_if(waiting_, [&](const Waiting& w) { return w.file == file; });
    std::error_code ec;
    fs::remove(file, ec);
}

std::string assetCacheKey(const std::string& version) {
    std::ostringstream key;
    key << version;
    std::error_code ec;
    // Size and modification time tell apart two builds with the same version text. Where this link
    // cannot be read, as on systems without /proc, the key is the version alone; a single value
    // that fails is just left out.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto size = fs::file_size(exe, ec);
        if (!ec) key << '|' << size;
        const auto time = fs::last_write_time(exe, ec);
        if (!ec) key << '|' << time.time_since_epoch().count();
    }
    return key.str();
}

}  // namespace engine
