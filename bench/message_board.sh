# Sourced by the message-base benchmarks: a generated message base and user
# file.
# message_board MESSAGES USERS: a board in ./pristine. Messages are
# numbered 1000, 1003, ... with reply links to earlier and later messages and
# to numbers no longer in the base; users' pointers hit, miss and are 0.
message_board() {
  rm -rf pristine && mkdir pristine
  perl -e '
    my ($msgs, $users) = @ARGV;
    my $cfg = "";
    my %line = (14 => 7, 15 => 1, 39 => 32767, 46 => 6, 47 => 7, 116 => 7, 117 => 1);
    $cfg .= ($line{$_} // "") . "\r\n" for 1 .. 117;
    open my $f, ">", "pristine/KORVEN.CFG" or die; print $f $cfg; close $f;

    srand(1);
    my $num = sub { 1000 + 3 * $_[0] };  # number of message i (0-based)
    open $f, ">:raw", "pristine/MESSAGES.IND" or die;
    for my $i (0 .. $msgs - 1) {
      my $to = $i > 0 ? $num->(int(rand($i))) + (rand() < 0.1 ? 1 : 0) : 0;
      my $count = int(rand(11));
      my @list = map { $num->(int(rand($msgs))) + (rand() < 0.1 ? 1 : 0) } 1 .. $count;
      push @list, 0 while @list < 10;
      print $f pack("l<", $num->($i)), "h" x 14, chr(1 + $i % 255), "hh",
        sprintf("%-31s%-31s", "SENDER $i", "ALL"), "h" x 37, pack("l<", $to), chr($count),
        pack("l<10", @list);
    }
    close $f;

    open $f, ">:raw", "pristine/MESSAGES.TXT" or die;
    print $f "h" x 31, pack("l<l<", 4321, $num->($msgs - 1)), "h" x 83, pack("s<", 512), "hhhh";
    print $f "t" x (128 * 2 * $msgs);  # two records of text per message
    close $f;

    open $f, ">:raw", "pristine/USERS" or die;
    for my $u (1 .. $users) {
      my $hmp = rand() < 0.2 ? 0 : $num->(int(rand($msgs))) + (rand() < 0.1 ? 1 : 0);
      print $f sprintf("%-31s", "USER $u"), "u" x 48, pack("l<", $hmp), "u" x 362,
        pack("s<", 512), "u" x 65;
    }
    close $f;

    open $f, ">:raw", "pristine/MSGINDEX.IND" or die;
    print $f pack("l<*", map { $num->($_) } 0 .. $msgs - 1);
    close $f;
  ' "$1" "$2"
}
