PROCEDURE Main
   LOCAL o := TInterpreter():New( "memoria" ), r
   o:AddLine( "PROCEDURE Hola( x )" )
   o:AddLine( "   ? 'hola', x, PP_ProcName()" )
   o:AddLine( "RETURN x * 2" )
   r := o:Run( 21 )
   ? "resultado", r
   o:AddText( "? 'segunda parte'" + Chr( 13 ) + Chr( 10 ) )
   r := o:Run()
   ? o:GetLine( 0 ), "|", o:GetLine( 2 ), "|", o:GetLine( 99 )
   ? o:EvalExpression( "Hola()", { 4 } )
   o := TInterpreter():New()
   o:AddLine( "PROCEDURE Main" )
   o:AddLine( "? 1 +* 2" )
   r := o:Run()
   ? ValType( r ), r:subsystem, Left( r:description, 12 )
   r := o:Run()
   ? ValType( r ), r:subsystem, r:subCode, r:description
   ? o:cName == "TInterpreter" + LTrim( Str( o:nID ) )
RETURN
