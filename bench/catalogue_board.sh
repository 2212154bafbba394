# Sourced by the catalogue benchmarks: a board in the current directory with
# KORVEN.CFG (data directory C:\, host directory C:\HOST\, text C:\DIRLIST)
# and a catalogue text of N entries (default 30,000) in random name order,
# each followed by an empty line or (for 2,765 in 30,000) a continuation
# line: at 30,000, 60,002 lines, of which 32,767 are stored, the most DIR.RND
# can number.
#   catalogue_board [N]

catalogue_board() {
  mkdir -p HOST
  awk 'BEGIN {
    v[14] = "7"; v[15] = "1"; v[28] = "C:\\"; v[32] = "C:\\HOST\\"; v[75] = "F";
    v[116] = "7"; v[117] = "1"; v[145] = "C:\\DIRLIST";
    for (i = 1; i <= 145; i++) printf "%s\r\n", v[i]
  }' > KORVEN.CFG
  awk -v n="${1:-30000}" 'BEGIN {
    srand(7); a = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    split("UT CO NW GA GR ED SN TX DO BB", cat, " ");
    printf "Benchmark Board - File Catalogue\r\nName        Size     Date     Cat Description\r\n";
    for (i = 1; i <= n; i++) {
      name = ""; for (j = 0; j < 7; j++) name = name substr(a, int(rand() * 36) + 1, 1);
      name = sprintf("%-8s %-3s", name substr(a, i % 36 + 1, 1), substr("ZIPEXETXTARC", int(rand() * 4) * 3 + 1, 3));
      printf "%s %7d %2d-%02d-%02d %s Description of file number %d.\r\n", name, int(rand() * 999999),
        int(rand() * 12) + 1, int(rand() * 28) + 1, int(rand() * 100), cat[int(rand() * 10) + 1], i;
      if (i <= int(n * 2765 / 30000)) printf "                                 More about file %d.\r\n", i;
      else printf "\r\n";
    }
  }' > DIRLIST
}
