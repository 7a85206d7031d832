#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

// Reads a state entry into the member when the state has it; an absent key
// leaves the member as it is.
template <class T>
void readIfPresent(const QMap<QString, QVariant>& state, const char* key, T& member)
{
    if (state.contains(key))
        member = state.value(key).value<T>();
}
