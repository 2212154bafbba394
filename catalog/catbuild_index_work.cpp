// The range records and the new history's bytes, made from the sorted
// indexes on a thread of the builder's own: the work reads only memory, so
// the file operations, and with them the order in which they could fail,
// all stay on the build's own thread.
#include <system_error>

#include "catalog/catbuild.h"

namespace korven::catbuild {

IndexWork::IndexWork(const LoadedRecords& byName, const LoadedRecords& byCategory,
                     const LoadedRecords* oldHistory)
    : byName_(byName), byCategory_(byCategory), oldHistory_(oldHistory) {
  try {
    thread_ = std::thread([this] { Make(); });
  } catch (const std::system_error&) {
    Make();  // no thread to be had: the work is done here
  }
}

IndexWork::~IndexWork() {
  if (thread_.joinable()) thread_.join();
}

void IndexWork::Make() {
  try {
    letters_ = LetterRanges(byName_);
    categories_ = CategoryRanges(byCategory_);
    history_ = FreshStart(oldHistory_) ? FreshHistory(byName_) : MergedHistory(*oldHistory_, byName_);
  } catch (...) {
    failure_ = std::current_exception();
  }
}

void IndexWork::Wait() {
  if (thread_.joinable()) thread_.join();
  if (failure_) std::rethrow_exception(failure_);
}

const std::string& IndexWork::Letters() {
  Wait();
  return letters_;
}

const std::string& IndexWork::Categories() {
  Wait();
  return categories_;
}

const std::string& IndexWork::History() {
  Wait();
  return history_;
}

}  // namespace korven::catbuild
