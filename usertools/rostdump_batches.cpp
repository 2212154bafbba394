// The report's lines formatted on a thread of their own, a batch at a time.
#include "usertools/rostdump.h"

namespace korven::rostdump {

ReportBatches::ReportBatches(pc::ReplacingWriter& report) : report_(report) {
  for (Batch& b : batches_) {
    b.users.reserve(kReportBatch);
    b.ratings.reserve(kReportBatch);
  }
}

const UserRecord& ReportBatches::add(std::string_view record) {
  return batches_[handed_ % batches_.size()].users.emplace_back(record);
}

void ReportBatches::rate(float rating) {
  Batch& b = batches_[handed_ % batches_.size()];
  b.ratings.push_back(rating);
  if (b.ratings.size() == kReportBatch) handOver();
}

void ReportBatches::finish() {
  handOver();
  formatter_.wait();
  while (written_ < handed_) writeOut();
}

// The full batch goes to the thread; the room it takes next is the oldest
// batch's, whose text goes out first.
void ReportBatches::handOver() {
  Batch& full = batches_[handed_ % batches_.size()];
  formatter_.start([&full] {
    for (std::size_t i = 0; i < full.ratings.size(); ++i) {
      AppendReportLine(full.text, full.users[i], full.ratings[i]);
      full.text += "\r\n";
    }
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
