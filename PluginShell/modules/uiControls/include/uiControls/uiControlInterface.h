#pragma once

#include <QString>
#include <QtPlugin>

// A settings control bound to one engine parameter.
class IUIControlIntarface
{
public:
    virtual void setParameterName(const QString& name) = 0;
    virtual QString parameterName() const = 0;
    virtual void resetToDefault() = 0;

protected:
    ~IUIControlIntarface() = default;
};

// Lets qt_metacast answer "IUIControlIntarface" for the classes that list it.
Q_DECLARE_INTERFACE(IUIControlIntarface, "IUIControlIntarface")
