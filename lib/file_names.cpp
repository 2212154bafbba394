#include "lib/file_names.h"

#include "platform/dos_names.h"

namespace korven {

namespace {
std::size_t NameStart(std::string_view path) {
  const std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? 0 : cut + 1;
}
}  // namespace

std::string_view FileNamePart(std::string_view path) { return path.substr(NameStart(path)); }

std::string_view DirectoryPart(std::string_view path) { return path.substr(0, NameStart(path)); }

bool IsBareFileName(std::string_view name) {
  return pc::isValidShortName(name) && pc::deviceNamed(name) == pc::Device::None;
}

}  // namespace korven
