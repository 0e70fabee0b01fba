#command SHOW <x> => QOut( "<" + <x> + ">" )
INIT PROCEDURE First
   ? "init"
RETURN

PROCEDURE Main()
   LOCAL n := 0, o
   SHOW "user rule"
   Counter() ; Counter() ; ? Counter()
   SWITCH 2
   CASE 1
      ? "uno"
   CASE 2
      ? "dos"
   DEFAULT
      ? "def"
   END
   BEGIN SEQUENCE
      n := 1
      BREAK "roto"
      n := 2
   RECOVER USING o
      ? "recover", o, n
   END SEQUENCE
   TRY
      n := 1 / "a"
   CATCH o
      ? "catch", o:subcode, o:description
   END
   TRY
      ? "try body"
   FINALLY
      ? "finally"
   END
   FOR n := 10 TO 1 STEP -4
      ?? n
   NEXT
   ? ProcName(), PP_ProcName(), PP_ProcLine()
RETURN

EXIT PROCEDURE Last
   ? "exit"
RETURN

STATIC FUNCTION Counter()
   STATIC nCount := 0
   nCount++
RETURN nCount
