SET PATH TO c:\data;d:\x
SET DEFAULT TO (cDir)
SET COLOR TO W/N, N/W
SET INDEX TO a, b ADDITIVE
SET ORDER TO TAG codigo IN emp
SET FILTER TO sueldo > 100
SET FILTER TO &cFiltro
SET RELATION TO codigo INTO fam, TO dept INTO dep
SET KEY 28 TO Ayuda
SET MESSAGE TO 24 CENTER
SET CENTURY ON
SET EPOCH TO 1950
@ 1, 2 SAY "Hola" COLOR "W+/B"
@ 1, 2 SAY nTotal PICTURE "999.99"
@ 3, 4 GET cNombre PICTURE "@!" VALID !Empty( cNombre )
@ 3, 4 SAY "Nombre:" GET cNombre
@ 5, 6 GET nEdad RANGE 18, 65
@ 0, 0 CLEAR TO 24, 79
@ 1, 1 TO 10, 40 DOUBLE
@ 2, 2 PROMPT "Uno" MESSAGE "primera"
MENU TO nOpc
READ
CLEAR
CLEAR ALL
SAVE TO mem ALL LIKE G_*
RESTORE FROM mem ADDITIVE
RELEASE ALL LIKE T*
RELEASE a, b
COPY TO salida FOR activo
COPY TO salida.txt SDF
COPY FILE a.txt TO b.txt
APPEND FROM datos FOR x > 1
APPEND BLANK
DELETE FOR sueldo == 0
DELETE
RECALL ALL
LOCATE FOR codigo == "001"
CONTINUE
REPLACE ALL sueldo WITH sueldo * 1.1 FOR activo
COUNT TO n FOR activo
SUM sueldo, bono TO nS, nB
AVERAGE sueldo TO nProm
INDEX ON codigo TAG cod TO emp
INDEX ON Upper(nombre) TO nom FOR activo DESCENDING
REINDEX
PACK
ZAP
CLOSE DATABASES
CLOSE emp
SELECT 2
SELECT emp
SELECT Select( "x" )
GO BOTTOM
GOTO nRec
SKIP -1 ALIAS emp
UNLOCK ALL
COMMIT
DO Proceso WITH a, @b
WAIT "Pulse" TO cKey
ACCEPT "Nombre" TO cNom
KEYBOARD Chr( 13 )
RUN dir /w
! copy a b
TYPE nota.txt TO PRINTER
DIR *.dbf
RENAME a.txt TO b.txt
ERASE x.tmp
CREATE nueva FROM estru
SORT TO ord ON codigo, nombre
TOTAL ON codigo TO tot FIELDS sueldo
JOIN WITH dept TO res FIELDS codigo, nombre FOR codigo == dept->codigo
LIST codigo, nombre TO PRINTER
DISPLAY ALL codigo
REPORT FORM nomina TO FILE rep.txt FOR activo
LABEL FORM etiq SAMPLE
TEXT TO FILE x.txt
CALL Rutina() WITH 1
STORE "" TO a, b, c
QUIT
