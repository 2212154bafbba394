#pragma once
// Storing the high message pointers that an offline-mail packet carried into
// the message bases that PKTTIDY.DAT lists. The host may hold these files
// open, so they are opened shared and only the pointer's own bytes, or the
// one user record, are written. Each entry stores a value, so applying the
// same control file again changes nothing further: a run that stopped can
// simply be run again.
#include "msgtools/message_records.h"
#include "platform/machine.h"

namespace korven {

// Applies one entry of the control file: the operator's SysopHMP in that
// base's MESSAGES.TXT (forSysop), or the caller's HMP in its USERS. An entry
// that asks for nothing opens nothing; a base whose file is not there, or
// holds no whole record to change, is passed over without a message. Throws
// pc::FileFault when a file is there but refused (another program holds it)
// or a write fails.
void ApplyPktTidyEntry(pc::Machine& m, bool forSysop, const PktTidyEntry& entry);

}  // namespace korven
