#pragma once

// The crop's user settings.

// Group of the module's own two settings.
constexpr char kCropSettingsGroup[] = "CropCorrection";
// Whether crop is on for a newly opened picture.
constexpr char kCropEnabledKey[] = "cropIsEnable";
// Whether "Constrain to image" is on for a newly opened picture.
constexpr char kCropConstrainKey[] = "cropIsConstrainToImage";
