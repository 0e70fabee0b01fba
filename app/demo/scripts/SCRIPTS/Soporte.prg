// Soporte en línea, desde el menú del botón "Soporte en Línea" de la barra:
//   1 "Chat": la conversación entre las terminales de la empresa
//   2 "Foro": la página de soporte del fabricante
FUNCTION Soporte( nOpcion )
   IF ValType( nOpcion ) == "N" .AND. nOpcion == 2
      CargaSoporte()
   ELSE
      Inic_Chat()
   ENDIF
RETURN nOpcion
