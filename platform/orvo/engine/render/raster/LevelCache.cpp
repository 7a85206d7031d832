/*
 * Stores reduced picture levels in buffers from PixelMemory and keeps them in a
 * least-recently-used cache keyed by owner and level number, within a byte limit. entries_ holds
 * the order, most recent first, and index_ maps each key to its list node. index_ is sorted, so
 * each owner's levels sit together. Public methods lock mutex_, and shrinkToLimit and drop expect
 * it held.
 */
#include "raster/LevelCache.h"

#include "PixelMemory.h"

#include <iterator>
#include <new>

namespace Orvo::Render {

LevelPixels::LevelPixels(int width, int height, int channels, SampleDepth depth)
{
    raster_.width = width;
    raster_.height = height;
    raster_.channels = channels;
    raster_.depth = depth;
    // Rows carry no padding: width 100 with 3 channels at Sixteen gives a 600-byte stride.
    raster_.stride = std::ptrdiff_t(width) * raster_.pixelBytes();
    storage_.reset(static_cast<std::uint8_t*>(PixelMemory::allocate(std::size_t(raster_.stride) * std::size_t(height))));
    if (!storage_)
        throw std::bad_alloc();
    raster_.data = storage_.get();
}

void LevelPixels::Release::operator()(std::uint8_t* buffer) const
{
    PixelMemory::release(buffer);
}

LevelCache::LevelCache(std::size_t limitBytes) : limit_(limitBytes) {}

std::uint64_t LevelCache::newOwner()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return nextOwner_++;
}

std::shared_ptr<const LevelPixels> LevelCache::find(const Key& key)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = index_.find(key);
    if (found == index_.end())
        return nullptr;
    // splice moves the node to the front without invalidating the iterator kept in index_.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->second;
}

void LevelCache::add(const Key& key, std::shared_ptr<const LevelPixels> pixels)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = index_.find(key);
    // An existing entry is dropped first, so kept_ never counts one key twice.
    if (found != index_.end())
        drop(found->second);
    // A null or oversized level still removes any old entry, leaving the key absent.
    if (!pixels || pixels->bytes() > limit_)
        return;
    kept_ += pixels->bytes();
    entries_.emplace_front(key, std::move(pixels));
    index_[key] = entries_.begin();
    shrinkToLimit();
}

void LevelCache::forget(std::uint64_t owner)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Keys sort by owner and then level, so the walk starts at the owner's level 0 and stops at
    // the next owner.
    auto entry = index_.lower_bound({owner, 0});
    while (entry != index_.end() && entry->first.first == owner) {
        // Taken before drop erases this map node.
        const auto next = std::next(entry);
        drop(entry->second);
        entry = next;
    }
}

void LevelCache::setLimit(std::size_t limitBytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    limit_ = limitBytes;
    shrinkToLimit();
}

std::size_t LevelCache::limit() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return limit_;
}

std::size_t LevelCache::keptBytes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return kept_;
}

int LevelCache::keptLevels(std::uint64_t owner) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    int levels = 0;
    for (auto entry = index_.lower_bound({owner, 0}); entry != index_.end() && entry->first.first == owner; ++entry)
        ++levels;
    return levels;
}

void LevelCache::shrinkToLimit()
{
    // Drops from the back, the least recently used; a limit of 0 empties the cache.
    while (kept_ > limit_ && !entries_.empty())
        drop(std::prev(entries_.end()));
}

void LevelCache::drop(std::list<Entry>::iterator entry)
{
    kept_ -= entry->second->bytes();
    // The map is erased before the list because entry->first lives in the list node.
    index_.erase(entry->first);
    entries_.erase(entry);
}

} // namespace Orvo::Render
