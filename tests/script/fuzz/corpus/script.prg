PROCEDURE Main( a, b )
   LOCAL x := 1, y[10] AS NUMERIC
   IF x > 1 ; ? x ; ENDIF
   FOR i := 1 TO 10 STEP 2
      REPLACE a WITH 1, b WITH 2 FOR x
   NEXT
   USE clientes NEW SHARED INDEX c1, c2
RETURN x
