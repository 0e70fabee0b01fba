PROCEDURE Main
   LOCAL e
   BEGIN SEQUENCE
      Inner()
   RECOVER USING e
      ? "recuperado", ValType( e ), iif( ValType( e ) == "O", e:description, e )
   END
   FOR EACH x IN { 1, 2 }
      TRY
         IF x == 2
            EXIT
         ENDIF
         ? "cuerpo", x
      CATCH
      END
   NEXT
   BEGIN SEQUENCE
      BREAK "sin recover"
   END
   ? "sigue"
   WITH OBJECT TPublic():New()
      :a := 1
      WITH OBJECT TPublic():New()
         :a := 2
         ? :a
      END
      ? :a
   END
RETURN

PROCEDURE Inner
   TRY
      ? "try"
      BREAK "roto"
   FINALLY
      ? "finally corre"
   END
   ? "no llega"
RETURN
