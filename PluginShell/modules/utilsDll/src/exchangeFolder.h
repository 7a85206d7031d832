#pragma once

namespace ORVO_lmrv2 {

// Name start of the private folders that hold the files of one exchange.
inline constexpr char kPrivateExchangeFolderPrefix[] = "lmrv2-exchange-";

} // namespace ORVO_lmrv2
