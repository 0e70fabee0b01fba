// An error in the main procedure skips the EXIT procedures and carries the script's place.
INIT PROCEDURE Before
   ? "antes"
RETURN

PROCEDURE Main
   LOCAL n := 1
   ? "main"
   Deeper( n )
   ? "no llega"
RETURN

PROCEDURE Deeper( n )
   ? "deeper", n
   n := n + "x"
RETURN

EXIT PROCEDURE After
   ? "después"
RETURN
