#pragma once

// Names and time-outs shared by both sides of the image-editor exchange.

namespace ORVO_lmrv2 {

// Name start of the private folders that hold the files of one exchange.
inline constexpr char kPrivateExchangeFolderPrefix[] = "lmrv2-exchange-";

// The picture file beside the map file, and its name while the program works on it.
inline constexpr char kExchangePictureSuffix[] = "-image";
inline constexpr char kExchangeWorkingPictureSuffix[] = "-image-tmp";

// How long either side waits to connect to, or disconnect from, the waiting socket.
inline constexpr int kWaitingSocketTimeoutMs = 30000;

} // namespace ORVO_lmrv2
