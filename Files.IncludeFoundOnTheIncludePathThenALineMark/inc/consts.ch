#define TOPE 99
#command SHOW <x> => QOut( <x> )
