// The offer to run the popular-files command once the catalogue is new,
// for boards whose popular-files tool runs statically.
#include "catalog/catbuild.h"
#include "lib/strings.h"

namespace korven::catbuild {

void OfferPopularFiles(pc::Machine& m, const Settings& s) {
  m.con.newline();
  m.con.printLine("Since you have configured to run Trender STATICALLY, do you want to run");
  m.con.print("TRENDER.EXE now (");
  m.con.color(s.CfgTextFg + 16);
  m.con.print("Y");
  m.con.color(s.CfgTextFg);
  m.con.print("/n) ?");
  std::string key = Upper(m.con.readKeyChars());
  if (key == "\r") key = "Y";
  if (key == "Y") {
    int status = 0;
    if (m.shell.run("TRX", status)) {
      m.con.locate(23, 1);
    } else {
      m.con.newline();
      m.con.printLine("TRX could not be found; the popular-files list was not rebuilt.");
    }
  } else {
    m.con.newline();
  }
  m.con.newline();
}

}  // namespace korven::catbuild
