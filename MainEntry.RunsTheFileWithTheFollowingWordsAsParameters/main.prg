PROCEDURE Main( a, b )
? 'main', a, b
#ifdef EXTRA
? 'extra'
#endif
