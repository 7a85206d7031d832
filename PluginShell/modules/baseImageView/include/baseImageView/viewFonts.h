#pragma once

#include <QFont>

// The family the views write their texts in: the application's own font,
// carried by the resource bundle.
inline QFont viewFont()
{
    return QFont(QStringLiteral("Open Sans"));
}
