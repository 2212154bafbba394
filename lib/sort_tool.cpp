/*
 * Builds COLAT command lines and passes them to the machine's shell.
 */
#include "lib/sort_tool.h"

namespace korven {

bool RunColat(pc::Machine& m, const std::string& commandLine) {
  int status = 0;
  return m.shell.run(commandLine, status);
}

std::string ColatUsersSortCommand(const std::string& rwPath) {
  // An rwPath of "DATA\" sorts DATA\USERS into DATA\USERS.SRT.
  return "COLAT " + rwPath + "USERS" + " " + rwPath + "USERS" + ".SRT /L512 /+1,31 /Q";
}

std::string ColatHelpIndexSortCommand(const std::string& indexName) {
  return "COLAT " + indexName + " $$$$$$$$.TMP /L24 /+1,20 /Q";
}

}  // namespace korven
