Sample download DISKCHK.COM of the sample board.
