// Table commands of the standard set over the table engine.
PROCEDURE Main
   LOCAL i
   // One table per way of running (source or module), so that both may run at once.
   LOCAL cTable := "cst" + LTrim( Str( Len( PP_ModuleName() ) ) )
   DbCreate( cTable, { { "CODIGO", "C", 5, 0 }, { "VALOR", "N", 8, 2 } } )
   USE (cTable) NEW EXCLUSIVE
   FOR i := 1 TO 3
      APPEND BLANK
      REPLACE CODIGO WITH "E" + Str( i, 1 ), VALOR WITH i * 1.5
   NEXT
   GO TOP
   DO WHILE !Eof()
      ? CODIGO, VALOR
      SKIP
   ENDDO
   GO 2
   ? RecNo(), CODIGO
   COUNT TO i FOR VALOR > 2
   ? i
   CLOSE DATABASES
   FErase( cTable + ".dbf" )
RETURN
