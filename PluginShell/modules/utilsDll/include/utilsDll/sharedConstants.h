#pragma once

// Text constants shared by the library, the program and the plug-in library.

namespace ORVO_lmrv2 {

inline constexpr const char kProductName[] = "Orvo Lumaro 2";
inline constexpr const char kOrganizationName[] = "Orvo Labs";
inline constexpr const char kProductVersion[] = "2.5.37.0";

// Launch-mode names, stored in "app_launchMode".
inline constexpr const char kLaunchModeStandalone[] = "Standalone";
inline constexpr const char kLaunchModePhotoshop[] = "PS";
inline constexpr const char kLaunchModeLightroom[] = "LR";
inline constexpr const char kLaunchModeAperture[] = "AP";
inline constexpr const char kLaunchModeUnknown[] = "Unknown";

// Crash-flag keys, one per launch mode, and their values.
inline constexpr const char kStandaloneCrashFlag[] = "appStandaloneCrashFlag";
inline constexpr const char kPhotoshopCrashFlag[] = "appPSCrashFlag";
inline constexpr const char kLightroomCrashFlag[] = "appLRCrashFlag";
inline constexpr const char kApertureCrashFlag[] = "appAPCrashFlag";
inline constexpr const char kCrashFlagStarted[] = "started";
inline constexpr const char kCrashFlagFinished[] = "finished";
inline constexpr const char kCrashFlagCrashed[] = "crashed";

// Settings keys read by several subsystems.
inline constexpr const char kImageSizeUnitsKey[] = "imageSizeUnits";
inline constexpr const char kSceneBackgroundColorKey[] = "sceneBackgroundColor";
inline constexpr int kSceneBackgroundColorDefault = 68;
inline constexpr const char kGridOverlaySizeKey[] = "gridOverlay.size";
inline constexpr int kGridOverlaySizeDefault = 50;
inline constexpr int kGridOverlaySizeMin = 5;
inline constexpr int kGridOverlaySizeMax = 200;
inline constexpr const char kGridOverlayColorKey[] = "gridOverlay.color";
inline constexpr unsigned kGridOverlayColorDefault = 0xB4CDCDCDu;
inline constexpr const char kGridOverlayCompositionModeKey[] = "gridOverlay.compositionMode";
inline constexpr int kGridOverlayCompositionModeDefault = 0;
inline constexpr const char kNaturalIntensityKey[] = "natural.intensity";
inline constexpr int kNaturalIntensityDefault = 75;
inline constexpr int kNaturalIntensityMin = 10;
inline constexpr int kNaturalIntensityMax = 90;
inline constexpr const char kShowImageSizeKey[] = "showImageSize";
inline constexpr bool kShowImageSizeDefault = true;

// Name of the dynamic property that orders keyboard focus (not a settings key).
inline constexpr const char kSettingsFocusNumberProperty[] = "settingsFocusNumber";

// Extensions of the supported picture files.
inline constexpr const char kExtensionJpeg[] = ".jpeg";
inline constexpr const char kExtensionJpg[] = ".jpg";
inline constexpr const char kExtensionTiff[] = ".tiff";
inline constexpr const char kExtensionTif[] = ".tif";

} // namespace ORVO_lmrv2
