// The character screen from a script: SAY and GET, READ with typed-ahead keys, boxes and
// saved screens read back.
PROCEDURE Main()
   LOCAL cSaved
   PRIVATE GetList := {}, cName := "Ana   ", nChoice := 1
   SET COLOR TO "W+/B"
   @ 2, 5 SAY "Nombre:" GET cName VALID !Empty(cName)
   KEYBOARD "X" + Chr(13)
   READ
   ? cName, LastKey(), Len(GetList)
   cSaved := SaveScreen(2, 5, 2, 12)
   ? Len(cSaved), Asc(SubStr(cSaved, 2, 1)), SubStr(cSaved, 1, 1) + SubStr(cSaved, 3, 1)
   @ 4, 0 TO 6, 10 DOUBLE
   ? Asc(SaveScreen(4, 0, 4, 0)), Row(), Col()
   @ 4, 0 CLEAR TO 6, 10
   ? Asc(SaveScreen(4, 0, 4, 0))
   @ 8, 2 PROMPT "Uno"
   @ 9, 2 PROMPT "Dos"
   KEYBOARD Chr(24) + Chr(13)
   MENU TO nChoice
   ? nChoice
   RETURN
