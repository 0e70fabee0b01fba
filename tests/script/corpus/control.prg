// first script
PROCEDURE Main()
   LOCAL a := "uno", b := 2
   LOCAL x := 1, y[3], i
   STATIC nCalls := 0
   nCalls++
   ? "hola", a, b
   FOR i := 1 TO 3
      y[i] := i * 10
   NEXT
   ? y[1], y[2], y[3]
   IF x > 0
      ? "positivo"
   ELSEIF x < 0
      ? "negativo"
   ELSE
      ? "cero"
   ENDIF
   DO CASE
   CASE x == 2
      ? "dos"
   OTHERWISE
      ? "otro"
   ENDCASE
   i := 0
   DO WHILE .T.
      i++
      IF i > 5
         EXIT
      ENDIF
      IF i % 2 == 0
         LOOP
      ENDIF
      ?? i
   ENDDO
   FOR EACH x IN { "a", "b", "c" }
      ?? x
   NEXT
   ? Sub( 5 ), x
RETURN nil

FUNCTION Sub( n )
   LOCAL x := n * 2
RETURN x + 1
