// The report's lines formatted on a thread of their own, a batch at a time.
#include "usertools/rostdump.h"

#include <utility>

namespace korven::rostdump {

namespace {
// A device is written in pieces of about this size, header and lines as they
// are rated.
constexpr std::size_t kDevicePiece = 1 << 16;
}  // namespace

ReportBatches::ReportBatches(pc::ReplacingWriter& report, std::string header, bool toDevice)
    : report_(report), toDevice_(toDevice) {
  for (Batch& b : batches_) {
    b.users.reserve(kReportBatch);
    b.ratings.reserve(kReportBatch);
  }
  if (toDevice_)
    batches_[0].text = std::move(header);
  else
    report_.write(header);
}

const UserRecord& ReportBatches::add(std::string_view record) {
  return batches_[handed_ % batches_.size()].users.emplace_back(record);
}

void ReportBatches::rate(float rating) {
  Batch& b = batches_[handed_ % batches_.size()];
  b.ratings.push_back(rating);
  if (toDevice_) {
    AppendLine(b, 0);
    b.users.clear();
    b.ratings.clear();
    if (b.text.size() >= kDevicePiece) {
      report_.write(b.text);
      b.text.clear();
    }
    return;
  }
  if (b.ratings.size() == kReportBatch) handOver();
}

void ReportBatches::finish() {
  if (toDevice_) {
    if (!batches_[0].text.empty()) report_.write(batches_[0].text);
    return;
  }
  handOver();
  formatter_.wait();
  while (written_ < handed_) writeOut();
}

void ReportBatches::AppendLine(Batch& b, std::size_t i) {
  AppendReportLine(b.text, b.users[i], b.ratings[i]);
  b.text += "\r\n";
}

// The full batch goes to the thread; the room it takes next is the oldest
// batch's, whose text goes out first.
void ReportBatches::handOver() {
  Batch& full = batches_[handed_ % batches_.size()];
  formatter_.start([&full] {
    for (std::size_t i = 0; i < full.ratings.size(); ++i) AppendLine(full, i);
  });
  ++handed_;
  if (handed_ - written_ == batches_.size()) {
    formatter_.waitFor(written_ + 1);
    writeOut();
  }
}

void ReportBatches::writeOut() {
  Batch& b = batches_[written_++ % batches_.size()];
  if (!b.text.empty()) report_.write(b.text);
  b.text.clear();
  b.users.clear();
  b.ratings.clear();
}

}  // namespace korven::rostdump
