// The found names held for the lookups, and their forecast while COLAT runs.
#include <algorithm>
#include <system_error>

#include "catalog/catalog_records.h"
#include "catalog/listvrfy.h"
#include "lib/bisection.h"

namespace korven::listvrfy {

namespace {
constexpr std::size_t kName = FoundNameRecord::kLength;
constexpr std::string_view kLineEnd = "\r\n";
}  // namespace

HeldNames::HeldNames(std::string_view records) {
  std::vector<pc::NameOrder> names;
  names.reserve(records.size() / kName);
  for (std::size_t at = 0; at + kName <= records.size(); at += kName)
    names.push_back(pc::nameOrder(records.substr(at, kName)));
  *this = HeldNames(std::move(names));
}

HeldNames::HeldNames(std::vector<pc::NameOrder> names)
    : names_(std::move(names)), inOrder_(std::is_sorted(names_.begin(), names_.end())) {}

bool HeldNames::Walk(const pc::NameOrder& key) {
  const auto first = names_.begin();
  std::size_t at = walked_;
  if (at > 0 && !(names_[at - 1] < key)) {
    at = std::size_t(std::lower_bound(first, first + std::ptrdiff_t(at), key) - first);
  } else {
    // Galloping: the name sought is most often a step or two on.
    std::size_t step = 1, end = at;
    while (end < names_.size() && names_[end] < key) {
      at = end + 1;
      end = at + step;
      step *= 2;
    }
    end = std::min(end, names_.size());
    at = std::size_t(std::lower_bound(first + std::ptrdiff_t(at), first + std::ptrdiff_t(end), key) - first);
  }
  walked_ = at;
  return at < names_.size() && names_[at] == key;
}

bool HeldNames::Contains(const pc::NameOrder& key) {
  if (inOrder_) return Walk(key);
  return Bisect(int64_t(names_.size()) + 1, [&](int64_t n) {
           const auto order = names_[std::size_t(n - 1)] <=> key;
           return order < 0 ? -1 : order > 0 ? 1 : 0;
         }) != 0;
}

SortForecast::SortForecast(std::string lines) : text_(std::move(lines)) {
  try {
    thread_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    // No thread to be had: no forecast, and TEMPDIR.$$2 is read as without one.
  }
}

SortForecast::~SortForecast() {
  if (thread_.joinable()) thread_.join();
}

bool SortForecast::Ready() {
  if (thread_.joinable()) thread_.join();
  return made_;
}

void SortForecast::Work() {
  try {
    // Every line a 12-byte name: two lines of one name are the same line,
    // so the names sorted give the sorted text whatever the sort's ties.
    constexpr std::size_t line = kName + kLineEnd.size();
    if (text_.size() % line != 0) return;
    const std::size_t n = text_.size() / line;
    std::vector<pc::NameOrder> names(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::string_view l = std::string_view(text_).substr(i * line, line);
      if (l.substr(kName) != kLineEnd) return;
      // A byte that would end the line or the text for the reader.
      for (const char c : l.substr(0, kName))
        if (c == '\r' || c == '\n' || c == '\x1A') return;
      names[i] = pc::nameOrder(l.substr(0, kName));
    }
    if (!std::is_sorted(names.begin(), names.end())) {
      std::sort(names.begin(), names.end());
      for (std::size_t i = 0; i < n; ++i) {
        char bytes[kName];
        pc::nameBytes(names[i], bytes);
        text_.replace(i * line, kName, bytes, kName);
      }
    }
    records_.reserve(n * kName);
    for (std::size_t i = 0; i < n; ++i) records_.append(text_, i * line, kName);
    held_ = HeldNames(std::move(names));
    made_ = true;
  } catch (const std::exception&) {
    // No forecast: TEMPDIR.$$2 is read as it would be without one.
  }
}

}  // namespace korven::listvrfy
