// Asiento contable del último periodo actualizado: una línea por cuenta contable de los
// conceptos, con el débito (asignaciones) o el crédito (deducciones y neto a pagar), en el
// archivo ASIENTO.TXT de la carpeta de la empresa. Devuelve el número de líneas escritas.
FUNCTION Contab01()
   LOCAL aCuentas := {}, nPos, cCuenta, cLinea, nLineas := 0, nArea := Select()
   LOCAL dDesde := ULTDESDE, dHasta := ULTHASTA, cArchivo := G_CAMINO + "ASIENTO.TXT"
   LOCAL nDebito := 0, nCredito := 0

   IF Empty( dHasta )
      RETURN 0
   ENDIF
   DbUseArea( .T., , NMCONCEP, "CTB_CON", .T. )
   OrdListAdd( NMCOCEX1 )
   DbUseArea( .T., , NMHISTRA, "CTB_HIS", .T. )
   OrdListAdd( NMHITRX4 )
   CTB_HIS->( DbSeek( DToS( dDesde ), .T. ) )
   DO WHILE ! CTB_HIS->( Eof() ) .AND. CTB_HIS->DESDE <= dHasta
      IF CTB_HIS->HASTA <= dHasta .AND. Left( CTB_HIS->CODCON, 1 ) $ "AD"
         CTB_CON->( DbSeek( CTB_HIS->CODCON ) )
         cCuenta := AllTrim( CTB_CON->CODCONTAB )
         IF Empty( cCuenta )
            cCuenta := "SIN CUENTA " + CTB_HIS->CODCON
         ENDIF
         nPos := AScan( aCuentas, {| a | a[ 1 ] == cCuenta } )
         IF nPos == 0
            AAdd( aCuentas, { cCuenta, 0 } )
            nPos := Len( aCuentas )
         ENDIF
         aCuentas[ nPos, 2 ] += CTB_HIS->IMPORTE
      ENDIF
      CTB_HIS->( DbSkip() )
   ENDDO
   CTB_HIS->( DbCloseArea() )
   CTB_CON->( DbCloseArea() )
   Select( nArea )

   cLinea := ""
   FOR nPos := 1 TO Len( aCuentas )
      IF aCuentas[ nPos, 2 ] >= 0
         nDebito += aCuentas[ nPos, 2 ]
         cLinea += PadR( aCuentas[ nPos, 1 ], 20 ) + Str( aCuentas[ nPos, 2 ], 15, 2 ) + Str( 0, 15, 2 ) + Chr( 13 ) + Chr( 10 )
      ELSE
         nCredito -= aCuentas[ nPos, 2 ]
         cLinea += PadR( aCuentas[ nPos, 1 ], 20 ) + Str( 0, 15, 2 ) + Str( -aCuentas[ nPos, 2 ], 15, 2 ) + Chr( 13 ) + Chr( 10 )
      ENDIF
      nLineas++
   NEXT
   // El neto a pagar cierra el asiento: lo que queda por pagar a los trabajadores.
   IF nLineas > 0
      cLinea += PadR( "NETO POR PAGAR", 20 ) + Str( 0, 15, 2 ) + Str( nDebito - nCredito, 15, 2 ) + Chr( 13 ) + Chr( 10 )
      nLineas++
   ENDIF
   MemoWrit( cArchivo, "Asiento de nomina del " + DToC( dDesde ) + " al " + DToC( dHasta ) + Chr( 13 ) + Chr( 10 ) + cLinea )
RETURN nLineas
