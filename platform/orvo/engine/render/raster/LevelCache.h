#pragma once

#include "raster/Raster.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace Orvo::Render {

// The pixels of one reduced level of a picture.
class LevelPixels
{
public:
    LevelPixels(int width, int height, int channels, SampleDepth depth);
    LevelPixels(const LevelPixels&) = delete;
    LevelPixels& operator=(const LevelPixels&) = delete;

    const Raster& raster() const { return raster_; }
    std::size_t bytes() const { return std::size_t(raster_.stride) * std::size_t(raster_.height); }

private:
    struct Release {
        void operator()(std::uint8_t* buffer) const;
    };
    std::unique_ptr<std::uint8_t, Release> storage_;
    Raster raster_;
};

// The reduced levels of every picture being rendered, kept within a byte limit: a level that
// comes in pushes out the least recently used ones until the total fits again, and a level
// larger than the limit is not kept at all. A render holds the levels it samples until it
// ends, so what is dropped meanwhile is freed only then: the memory in use passes the limit
// by what the running renders hold, never by what the cache keeps.
class LevelCache
{
public:
    // Levels are filed under the picture they reduce (an owner number from newOwner) and
    // their level number.
    using Key = std::pair<std::uint64_t, int>;

    explicit LevelCache(std::size_t limitBytes);
    LevelCache(const LevelCache&) = delete;
    LevelCache& operator=(const LevelCache&) = delete;

    // A number no other owner of this cache has.
    std::uint64_t newOwner();

    // The level, now the most recently used; null when the cache does not hold it.
    std::shared_ptr<const LevelPixels> find(const Key& key);
    void add(const Key& key, std::shared_ptr<const LevelPixels> pixels);
    // Drops every level of the owner.
    void forget(std::uint64_t owner);

    // Drops what does not fit under the new limit.
    void setLimit(std::size_t limitBytes);
    std::size_t limit() const;
    // Bytes of the levels kept.
    std::size_t keptBytes() const;
    int keptLevels(std::uint64_t owner) const;

private:
    using Entry = std::pair<Key, std::shared_ptr<const LevelPixels>>;
    // Under mutex_: drops the least recently used levels until the total fits.
    void shrinkToLimit();
    void drop(std::list<Entry>::iterator entry);

    mutable std::mutex mutex_;
    std::size_t limit_;
    std::size_t kept_ = 0;
    std::uint64_t nextOwner_ = 1;
    // Most recently used first.
    std::list<Entry> entries_;
    std::map<Key, std::list<Entry>::iterator> index_;
};

} // namespace Orvo::Render
