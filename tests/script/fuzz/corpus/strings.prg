x := "unterminated
y := [also
? &
? &(
? &a.b.c
;;;;
