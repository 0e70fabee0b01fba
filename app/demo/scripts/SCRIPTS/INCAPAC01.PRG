// Base propuesta para una incapacidad: el ingreso base de cotización mensual del trabajador,
// promediado sobre los meses anteriores (variable: los doce últimos; fijo: el último).
FUNCTION Incapac01( cCodTra )
   LOCAL nBase := 0
   IF ValType( cCodTra ) == "C" .AND. ! Empty( cCodTra )
      nBase := PromedIbcLiquid3333( cCodTra )
   ENDIF
RETURN IIF( ValType( nBase ) == "N", nBase, 0 )
