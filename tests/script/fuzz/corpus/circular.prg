#define A A B
x := A
#xtranslate Q <x> => Q <x> <x>
Q 1
