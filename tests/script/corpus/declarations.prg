// Locals, statics, privates and publics as scripts see them.
PROCEDURE Main
   LOCAL nLocal := 10, aList[ 3 ], aGrid[ 2, 2 ]
   STATIC nStatic := 100
   PRIVATE cPrivate := "privada"
   PUBLIC gPublic := "pública"
   ? nLocal, Len( aList ), Len( aGrid ), Len( aGrid[ 1 ] )
   Callee()
   ? "tras la llamada", nLocal, cPrivate, gPublic
   ? Bump(), Bump(), Bump()
   nStatic++
   ? nStatic
   Params( 1, "dos" )
RETURN

PROCEDURE Callee
   LOCAL nLocal := 99
   ? "callee ve", nLocal, cPrivate
   cPrivate := "cambiada por callee"
   gPublic := "pública cambiada"
   Intruder()
RETURN

PROCEDURE Intruder
   nLocal := -1
RETURN

FUNCTION Bump
   STATIC nTimes := 0
   nTimes := nTimes + 1
RETURN nTimes

PROCEDURE Params
   PARAMETERS p1, p2
   ? "params", p1, p2, PCount()
RETURN
