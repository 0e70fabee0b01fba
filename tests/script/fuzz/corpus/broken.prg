#command [[[[[[ <x => ]]]]
#command A <(x)> => <(x)> <(x)> <(x)>
A (((((
#ifdef
#else
#endif
#endif
