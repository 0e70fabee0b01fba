#command SAYHI => QOut( "hi" )
#xtranslate TWICE( <x> ) => (<x>)*2
