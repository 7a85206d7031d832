/*
 * Helpers turn initializer lists into engine arrays and dictionaries, so a test can write its
 * parameters inline. keysOf lists a dictionary's keys as strings, so a test can compare which keys
 * a function left.
 */
#pragma once

// Building and reading parameter dictionaries in tests.

#include "Orvo/Dictionary.h"

#include <QStringList>

#include <initializer_list>
#include <utility>

inline Orvo::ValueArray realArray(std::initializer_list<double> values)
{
    Orvo::ValueArray array;
    for (double value : values)
        array.Append(value);
    return array;
}

inline Orvo::Dictionary dictionaryOf(std::initializer_list<std::pair<const char*, Orvo::Value>> entries)
{
    Orvo::Dictionary dictionary;
    for (const auto& entry : entries)
        dictionary.SetValueForKey(entry.first, entry.second);
    return dictionary;
}

// The keys of a dictionary, in its (ascending) order.
inline QStringList keysOf(const Orvo::Dictionary& dictionary)
{
    // Collects keys through the dictionary's Applier callback; the values are ignored.
    struct Collector : Orvo::Dictionary::Applier
    {
        QStringList keys;
        void Apply(const std::string& key, const Orvo::Value&) override { keys.append(QString::fromStdString(key)); }
    } collector;
    dictionary.Apply(collector);
    return collector.keys;
}
