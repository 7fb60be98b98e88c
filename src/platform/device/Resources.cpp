#include "platform/device/Resources.h"

namespace jb {
namespace { std::string gRoot = JUICEBAR_SOURCE_ASSETS; }
void Resources::SetAssetRoot(std::string root) { gRoot = std::move(root); }
const std::string& Resources::assetRoot() { return gRoot; }
std::string Resources::Path(std::string_view relative) { return gRoot + "/" + std::string(relative); }
std::optional<std::string> Resources::LoadText(std::string_view) { return std::nullopt; }
std::optional<std::string> Resources::ReadFile(std::string_view) { return std::nullopt; }
std::string DeviceInfo::SystemLanguage() { return "English"; }
void DeviceInfo::OverrideSystemLanguage(std::optional<std::string>) {}
std::string DeviceInfo::LanguageForLocale(std::string_view) { return "English"; }
std::string DeviceInfo::DeviceName() { return ""; }
}  // namespace jb
