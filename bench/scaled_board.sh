# Sourced by the benchmarks: the sample board scaled to N users and N
# download-history records, with a transfer log of 3N lines.
#   scaled_board SAMPLE_BOARD_DIR N   (writes into the current directory)
# User i is a copy of sample user i mod 12 under the name "USER nnnnnnn", so
# the same share of users is deleted, lapsed or of each level; the name index
# lists them all. The history holds N files in name order; the log's lines
# name them nine times in ten, and a file the history lacks the tenth.

scaled_board() {
  cp -r "$1"/. .
  perl -e '
    use strict; use warnings;
    my ($n) = @ARGV;
    local $/;
    open my $f, "<:raw", "USERS" or die; my $sample = <$f>; close $f;
    my $kinds = length($sample) / 512;
    open $f, ">:raw", "USERS" or die;
    open my $ix, ">:raw", "USERS.IND" or die;
    for my $i (0 .. $n - 1) {
      my $name = sprintf("%-31s", sprintf("USER %07d", $i + 1));
      print $f $name, substr($sample, ($i % $kinds) * 512 + 31, 481);
      print $ix $name, pack("s<", $i + 1);
    }
    close $f; close $ix;
    open $f, ">:raw", "NEWUSERS.IND" or die; close $f;

    open $f, "<:raw", "FILEHIST.RND" or die; my $tail = substr(<$f>, 12, 5); close $f;
    my $file = sub { sprintf("F%07d", $_[0]) };
    open $f, ">:raw", "FILEHIST.RND" or die;
    print $f sprintf("%-8s %s", $file->($_ * 2), "ZIP"), $tail for 1 .. $n;
    close $f;

    srand(5);
    open $f, ">:raw", "TRANSFER.LOG" or die;
    for my $i (1 .. 3 * $n) {
      my $k = 2 * (1 + int(rand($n))) + (rand() < 0.1 ? 1 : 0);
      printf $f "(%s),USER %07d,12-%02d-2026,%02d:%02d,%s.ZIP,Z,%d,%d\r\n", rand() < 0.8 ? "D" : "U",
        1 + int(rand($n)), 1 + int(rand(28)), int(rand(24)), int(rand(60)), $file->($k),
        int(rand(900000)), 1000 + int(rand(900));
    }
    close $f;
  ' "$2"
}
