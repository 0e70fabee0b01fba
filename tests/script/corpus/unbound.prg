PROCEDURE Main
   LOCAL o := TInterpreter():New( "sin enlazar" )
   o:AddLine( "PROCEDURE UnboundMain( a )" )
   o:AddLine( "   ? 'principal', a, UnboundHelper( a )" )
   o:AddLine( "FUNCTION UnboundHelper( n )" )
   o:AddLine( "RETURN n * 10" )
   ? o:Compile()
   ? PP_Exec( o:aCompiledProcs, o:aInitExit, Len( o:aCompiledProcs ), { 4 } )
   ? Type( "UnboundMain()" )
RETURN
