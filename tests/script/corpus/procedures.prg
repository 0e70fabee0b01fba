PROCEDURE Main( p1, p2 )
   LOCAL o := TPublic():New(), a := {}
   PRIVATE cPriv := "priv"
   PUBLIC gPub := 7
   ? ValType( p1 ), p1, ValType( p2 ), p2
   WITH OBJECT o
      :nValor := 5
      ? :nValor
   END
   DO Show WITH 1, "dos"
   ? Fact( 5 )
   FOR EACH x IN { 1, 2, 3, 4 }
      SWITCH x
      CASE 3
         EXIT
      OTHERWISE
         AAdd( a, x )
      END
   NEXT
   ? Len( a )
   FOR i := 1 TO 5
      IF i == 2
         LOOP
      ENDIF
      ?? i
   NEXT
   Change()
   ? cPriv, gPub
   ? PP_Version()
   ? ValType( p1 ), ValType( p2 )
RETURN

PROCEDURE Show( a, b )
   ? "show", a, b, cPriv
RETURN

FUNCTION Fact( n )
   IF n <= 1
      RETURN 1
   ENDIF
RETURN n * Fact( n - 1 )

PROCEDURE Change
   cPriv := "cambiado"
   gPub++
RETURN
