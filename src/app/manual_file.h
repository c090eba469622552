#pragma once
// The manual is extracted next to the configuration for showing; no copy of
// it is left behind after a run.

#include <string>
#include <string_view>

#include "config.h"

inline constexpr const char* kManualFileName = "info_proga.mht";

std::string ManualFilePath(const CfgClass& config);
// Failures (no file, no permission) are of no interest and ignored.
void RemoveManualFile(const CfgClass& config);

// Makes sure the manual file exists: an existing file of any content is left
// as it is; otherwise `document` is written to it whole (a failed write
// leaves no file) and made read-only. False when it cannot be written.
bool WriteManualFile(const std::string& path, std::string_view document);

// The page shown instead of the manual when the start folder takes no file:
// one line of HTML, CP1251.
const std::string& ManualWarningPage();
