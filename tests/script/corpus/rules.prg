// User rules: #define, #command, #translate and conditional sections.
#define GREETING "hola"
#define DOUBLE( x ) ( ( x ) * 2 )
#command SAY <x> [TWICE] => QOut( <x> )
#xcommand REPEAT <n> TIMES SAY <x> => FOR __i := 1 TO <n> ; QOut( <x> ) ; NEXT
#translate SQUARE( <v> ) => ( ( <v> ) ^ 2 )
#ifdef __PP__
#define MODE "preprocesador"
#else
#define MODE "otro"
#endif

PROCEDURE Main
   LOCAL __i
   SAY GREETING
   SAY DOUBLE( 21 )
   REPEAT 2 TIMES SAY "otra vez"
   ? SQUARE( 3 ), MODE
RETURN
