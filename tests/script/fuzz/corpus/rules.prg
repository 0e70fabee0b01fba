#command FOO <a> [, <b>] [TO <c: X, Y, &>] <*rest*> => Bar( <a>, #<b>, <"c">, <(rest)>, <{a}>, <.c.> ) [; Baz( <b> )]
FOO 1, 2, 3 TO X anything else
#xtranslate T( <x,...> ) => {<x>}
y := T( 1, 2, T( 3 ) )
#define F(a, b) ((a) * (b))
z := F( F( 1, 2 ), 3 )
